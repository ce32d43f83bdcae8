// Toasts on the game's own overlay, sharing through the desktop's handler, the media scanner.
#include "platform/host/android.h"

#include <spawn.h>
#include <sys/wait.h>

#include <deque>
#include <stdexcept>
#include <thread>

#include "platform/device/clipboard.h"
#include "platform/host/browser.h"
#include "platform/io/browser_io.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/web.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_internal.h"

extern char** environ;

namespace platform {

namespace {
struct Toast {
  std::string message;
  float duration;
  float shown = 0;
};
std::deque<Toast> g_toasts;
std::vector<std::string> g_history;
std::vector<std::string> g_shared;
bool g_launch = false;
int g_scans = 0;
std::string g_cached_message;
TextBlock g_cached_block;
int g_cached_px = 0;

constexpr float kFade = 0.2f;
}  // namespace

void Toasts::Show(const std::string& message, int duration) {
  g_toasts.push_back({message, duration == 1 ? kLongSeconds : kShortSeconds});
  g_history.push_back(message);
  Log() << "toast: " << message;
}

std::string Toasts::current() {
  return g_toasts.empty() ? "" : g_toasts.front().message;
}
int Toasts::queued() {
  return g_toasts.empty() ? 0 : int(g_toasts.size()) - 1;
}
const std::vector<std::string>& Toasts::history() {
  return g_history;
}

void Toasts::Advance(float dt) {
  // In the browser a message waits until what it may report (a save) is in IndexedDB.
  if (g_toasts.empty() || BrowserStorage::Pending()) return;
  g_toasts.front().shown += dt;
  if (g_toasts.front().shown >= g_toasts.front().duration) g_toasts.pop_front();
}

void Toasts::Reset() {
  g_toasts.clear();
  g_history.clear();
  g_cached_message.clear();
  g_cached_block = TextBlock();
}

namespace {
// Sizes follow the reference screen: the text's size and its padding, and the widest a line may run.
constexpr int kToastText = 40;
constexpr float kToastPad = 28;
constexpr float kToastWidth = 0.8f;
float ToastUnit(const backend::View& v) {
  return v.height / 1920.0f;
}
}  // namespace

std::vector<std::string> Toasts::shownLines() {
  if (g_toasts.empty()) return {};
  const backend::View& v = backend::CurrentView();
  const float unit = ToastUnit(v);
  return WrapLines(ShownText(g_toasts.front().message), Font::Default()->filePath(),
                   std::max(8, int(kToastText * unit)), v.width * kToastWidth);
}

Rect Toasts::shownBox() {
  if (g_toasts.empty()) return {};
  const backend::View& v = backend::CurrentView();
  const float unit = ToastUnit(v);
  const int px = std::max(8, int(kToastText * unit));
  TextBlock b = RenderTextBlock(ShownText(g_toasts.front().message), Font::Default()->filePath(), px,
                                v.width * kToastWidth, TextAnchor::UpperCenter);
  const float pad = kToastPad * unit, w = b.width + 2 * pad, h = b.height + 2 * pad;
  return {v.width * 0.5f - w * 0.5f, v.height * 0.85f - h, w, h};
}

void Toasts::Draw() {
  if (g_toasts.empty() || !backend::Renderer() || BrowserStorage::Pending()) return;
  const Toast& t = g_toasts.front();
  const backend::View& v = backend::CurrentView();
  const float unit = ToastUnit(v);
  // Rasterised in the final picture's pixels (a large window's own), drawn at the logical size.
  const float out = backend::OutputScale();
  int px = std::max(8, int(kToastText * unit * out));
  if (t.message != g_cached_message || px != g_cached_px) {
    g_cached_message = t.message;
    g_cached_px = px;
    g_cached_block = RenderTextBlock(ShownText(t.message), Font::Default()->filePath(), px,
                                     v.width * kToastWidth * out, TextAnchor::UpperCenter);
  }
  const TextBlock& b = g_cached_block;
  float alpha = std::min({1.0f, t.shown / kFade, (t.duration - t.shown) / kFade});
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  const float bw = b.width / out, bh = b.height / out;
  float pad = kToastPad * unit;
  float w = bw + 2 * pad, h = bh + 2 * pad;
  float cx = v.width * 0.5f, bottom = v.height * 0.85f;
  backend::FillRect({cx - w * 0.5f, bottom - h, w, h}, {0.1f, 0.1f, 0.1f, 0.8f * alpha});
  if (!b.texture) return;
  float x0 = cx - bw * 0.5f, y0 = bottom - h + pad;
  Vec2 tl = v.ToWorld(x0, y0), br = v.ToWorld(x0 + bw, y0 + bh);
  Vec3 corners[4] = {{tl.x, br.y, 0}, {tl.x, tl.y, 0}, {br.x, tl.y, 0}, {br.x, br.y, 0}};
  backend::DrawQuad(b.texture.get(), {0, 0, float(b.width), float(b.height)}, corners, {1, 1, 1, alpha},
                    false, false);
}

namespace {
const std::string& TextArg(const std::vector<AndroidHelper::Arg>& args, size_t i, const std::string& method) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw std::invalid_argument(method + ": argument " + std::to_string(i + 1) + " must be text");
  return std::get<std::string>(args[i]);
}

void OpenWithDesktop(const std::string& path) {
  // As an address, so no name (one starting with a dash, one holding "#" or "%") reads as anything else.
  const std::string url = path.rfind('/', 0) == 0 ? FileUrl(path) : path;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    LogWarning() << "no desktop handler to open " << path;
    return;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
}  // namespace

void AndroidHelper::Call(const std::string& method, const std::vector<Arg>& args) {
  if (method == "showAndroidScreenToast") {
    const std::string& message = TextArg(args, 0, method);
    if (args.size() < 2 || !std::holds_alternative<int>(args[1]))
      throw std::invalid_argument(method + ": argument 2 must be an int duration");
    Toasts::Show(message, std::get<int>(args[1]));
    return;
  }
  if (method == "shareImage") {
    const std::string& path = TextArg(args, 0, method);
    const std::string& title = TextArg(args, 1, method);
    const std::string& link = TextArg(args, 2, method);
    g_shared.push_back(path);
#ifdef __EMSCRIPTEN__
    // The browser's share sheet where there is one (a phone), else the picture downloads.
    if (Files::Exists(path)) Browser::SharePicture(path, title, link);
    return;
#endif
    if (g_launch && Files::Exists(path)) OpenWithDesktop(path);
    // A desktop has no share sheet: the picture opens in its viewer and the words go to the clipboard,
    // ready to paste beside it.
    if (Clipboard::SetText(title + " " + link))
      Toasts::Show(i18n::Fill(i18n::Tr("Picture opened. {title} and its link are copied to the clipboard."), {{"title", title}}), 1);
    else
      Toasts::Show(title + "\n" + link, 1);
    return;
  }
  throw std::invalid_argument("no helper method " + method);
}

const std::vector<std::string>& AndroidHelper::sharedFiles() {
  return g_shared;
}
void AndroidHelper::SetLaunchHandler(bool enabled) {
  g_launch = enabled;
}
void AndroidHelper::Reset() {
  g_shared.clear();
  g_scans = 0;
}

void MediaScanner::ScanFile(const std::string& path) {
  ++g_scans;
#ifdef __EMSCRIPTEN__
  // The browser's gallery is its downloads: the new picture lands there too.
  if (Files::Exists(path)) Browser::DownloadPicture(path);
  return;
#endif
  Log() << "media scan (nothing to do on the desktop): " << path;
}

int MediaScanner::scanCount() {
  return g_scans;
}

}  // namespace platform
