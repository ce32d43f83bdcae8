/*
 * Fills texts that follow the language and refills them after a switch. Each text's node carries a
 * Translated component with its compose function, last output and epoch, and RetranslateScene
 * skips those whose epoch is current.
 */
#include "platform/ui/translated.h"

#include "platform/io/i18n.h"

namespace platform {

void ShowComposed(Text* text, std::function<std::string()> compose) {
  if (!text || !compose) return;
  Node* node = text->node();
  Translated* t = node->GetComponent<Translated>();
  if (!t) t = node->AddComponent<Translated>();
  t->compose = std::move(compose);
  t->shown = t->compose();
  t->epoch = i18n::Epoch();
  text->text(t->shown);
}

void ShowTranslated(Text* text, const std::string& msgid) {
  ShowComposed(text, [msgid] { return i18n::Tr(msgid); });
}

void RetranslateScene(Scene& scene) {
  const int epoch = i18n::Epoch();
  for (Translated* t : scene.FindObjectsOfType<Translated>(true)) {
    if (t->epoch == epoch || !t->compose) continue;
    Text* text = t->node()->GetComponent<Text>();
    // Set before the check below, so a text the code has replaced is considered once per switch.
    t->epoch = epoch;
    if (!text || text->text() != t->shown) continue;
    t->shown = t->compose();
    text->text(t->shown);
  }
}

}  // namespace platform
