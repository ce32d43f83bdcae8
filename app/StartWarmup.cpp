/*
 * Runs a list of sprite-drawing jobs in time-limited slices. The first DrawStartArtAhead call
 * builds the list, later calls resume where the last one stopped, and the results stay referenced
 * until ReleaseStartArt.
 */
#include "app/StartWarmup.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "economy/EconomyUi.h"
#include "platform/render/render.h"
#include "shell/ui/UiArt.h"

using namespace platform;

namespace app {
namespace {

using Job = std::function<std::shared_ptr<Sprite>()>;

struct Ahead {
  std::vector<Job> jobs;
  size_t next = 0;
  bool listed = false;
  std::vector<std::shared_ptr<Sprite>> held;
};

Ahead& State() {
  static Ahead ahead;
  return ahead;
}

std::vector<Job> Jobs() {
  std::vector<Job> jobs = economy::ArtToDrawAhead();
  // The round tool buttons' plates, every glyph at the tool size.
  using ui_art::Glyph;
  for (Glyph g : {Glyph::MusicOn, Glyph::MusicOff, Glyph::Clear, Glyph::Reset, Glyph::Back, Glyph::Close,
                  Glyph::FoldDown, Glyph::FoldUp, Glyph::Undo, Glyph::Redo, Glyph::Sparkle})
    jobs.push_back([g] { return ui_art::IconButton(g); });
  return jobs;
}

}  // namespace

bool DrawStartArtAhead(double budgetMs) {
  Ahead& a = State();
  if (!a.listed) {
    a.jobs = Jobs();
    a.listed = true;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
  // The clock is read only between jobs, so one slow picture can overrun the budget. The index
  // advances even past a null result, which is not retried.
  while (a.next < a.jobs.size() && std::chrono::steady_clock::now() < until)
    if (auto sprite = a.jobs[a.next++]()) a.held.push_back(std::move(sprite));
  return a.next >= a.jobs.size();
}

void ReleaseStartArt() {
  // The job index is kept, so a later DrawStartArtAhead does not redraw these.
  State().held.clear();
}

}  // namespace app
