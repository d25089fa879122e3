// Screenshot file names: "VT" and the date and time without zero padding. A name
// that is already taken (by anything, of anyone's) gets "_2", "_3", ... before its
// extension, so a shot never overwrites an earlier one or another user's file.
#pragma once

#include <string>

// dateTime: year, month, day, hour, minute, second. The first name nothing stands at
// from copy `*copy` on (1: the name without a number; from 1 without `copy`), whose
// number `*copy` is then set to.
std::string ScreenshotFileName(const int dateTime[6], int* copy = nullptr);

// Saves the whole screen under the first of the names of `dateTime` nothing stands at
// when its file is made: a link another user puts at a name after it was chosen sends
// the picture on to the next one, a bounded number of times. 0, or -1 (the library
// logs why).
int SaveScreenshot(const int dateTime[6]);
