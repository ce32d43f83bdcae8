// A text that follows the language: it keeps how it is made (an English msgid, or a function that
// composes it from translations and numbers) and is made again when the player switches language.
#pragma once
#include <functional>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace platform {

class Translated : public Component {
 public:
  // Makes the text in the language in use.
  std::function<std::string()> compose;
  // What it last put on the text: a text the code has set since is the code's, and is left alone.
  std::string shown;
  int epoch = -1;
};

// Shows msgid, translated, on text, and again in each language the player switches to.
void ShowTranslated(Text* text, const std::string& msgid);
// Shows what compose makes on text now, and makes it again at each switch of language.
void ShowComposed(Text* text, std::function<std::string()> compose);
inline void ShowTranslated(const Ref<Text>& text, const std::string& msgid) { ShowTranslated(text.get(), msgid); }
inline void ShowComposed(const Ref<Text>& text, std::function<std::string()> compose) {
  ShowComposed(text.get(), std::move(compose));
}
// Makes every following text of the scene again, in the language in use (after a switch).
void RetranslateScene(Scene& scene);

}  // namespace platform
