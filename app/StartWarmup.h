// Pictures the Start screen draws in code, drawn ahead while the loading animation plays, so that
// building the Start screen finds them drawn instead of drawing them then.
#pragma once

namespace app {

// Draws the next pictures until about budgetMs have gone; true once every one is drawn.
bool DrawStartArtAhead(double budgetMs);
// Lets go of the pictures drawn ahead (the Start screen holds those it shows).
void ReleaseStartArt();

}  // namespace app
