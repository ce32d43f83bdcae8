/*
 * Resets both renderer groups to their fixed orders, skipping empty references.
 */
#include "shell/pieces/GetLineArr.h"

void GetLineArr::ApplyOrders() {
  for (auto& r : LineSpriteArr)
    if (r) r->sortingOrder = kLineOrder;
  for (auto& r : buttonSpriteArr)
    if (r) r->sortingOrder = kButtonOrder;
}
