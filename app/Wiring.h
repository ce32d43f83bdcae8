// Where the house is wired: every port of the lower layers (data/Ports.h, shell/Ports.h and the
// subsystems' Ports.h) is set here and nowhere else.
#pragma once

namespace app {

// Connects every port to the screen, service or routine that answers it.
void WirePorts();
// Puts every port back to its safe default (tests, between two games).
void ResetPorts();

}  // namespace app
