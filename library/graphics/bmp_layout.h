// The two headers at the start of a BMP file, as the loader reads them and the
// screenshot writes them.
#pragma once

constexpr int kBmpFileHeaderSize = 14;
constexpr int kBmpInfoHeaderSize = 40;  // BITMAPINFOHEADER; later forms are longer
