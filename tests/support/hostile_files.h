// Things that sit where a file should be and are not a readable file of fair size: a FIFO (no writer ever
// comes), a link to /dev/zero (never ends) and a 200 MB file (sparse, so it costs no disk).
#pragma once
#include <string>
#include <vector>

namespace testing_support {

enum class Hostile { Fifo, EndlessLink, Oversized };

struct HostileKind {
  Hostile kind;
  const char* name;
};
// Every kind, for tables of cases.
const std::vector<HostileKind>& HostileKinds();

// Puts a thing of that kind at path (its folder must exist); throws on failure.
void MakeHostile(const std::string& path, Hostile kind);
// Whether what is at path is still the thing MakeHostile put there (nothing read it away or replaced it).
bool IsHostile(const std::string& path, Hostile kind);

}  // namespace testing_support
