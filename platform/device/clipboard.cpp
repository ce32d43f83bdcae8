/*
 * Passes text between std::string and SDL's clipboard through C strings.
 */
#include "platform/device/clipboard.h"

#include <SDL.h>

#include "platform/io/log.h"

namespace platform {

bool Clipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    LogWarning() << "cannot copy to the clipboard: " << SDL_GetError();
    return false;
  }
  return true;
}

std::string Clipboard::GetText() {
  if (!SDL_HasClipboardText()) return "";
  // SDL allocates this buffer, so it is copied into a string before SDL_free releases it.
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace platform
