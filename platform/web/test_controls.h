// The browser tests' hold of the program at a chosen frame (test_controls.cpp).
#pragma once

// Called as a frame is shown: while the test holds the program there, gives the page
// its turn until the test lets it go on.
void HoldWhileTheTestAsks();
