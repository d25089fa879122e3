// The page plays no movie: the movie stand-in's classes are not there to make, as on a
// system without the codecs, and opening one fails through the caller's own path.
#include "dshow/dshow.h"

HRESULT CreateFilterGraphInstance(REFIID, void** object) {
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}

HRESULT CreateMultiMediaStreamInstance(REFIID, void** object) {
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}
