// Connects the catalogue loading to the grid builder, the backgrounds and the scene controller.
#pragma once

namespace dressup {
void InstallCatalogueHooks();
}
