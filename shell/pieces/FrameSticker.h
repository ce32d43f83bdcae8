// A component that makes its node a text sticker for the selection frame: the frame's delete corner hides
// it instead of destroying it, and the frame code finds the sticker as the object it works on.
#pragma once

class IFrameSticker {
 public:
  virtual ~IFrameSticker() = default;
  // Shows or hides the sticker's content.
  virtual void SetEnable(bool active) = 0;
  // A tap on the sticker while it is already selected (opens its text for typing).
  virtual void OnSelectedTap() {}
  // Stops taking typed keys.
  virtual void EndTyping() {}
};
