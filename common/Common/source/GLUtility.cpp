/*
 * Implements the stateless helpers: splitting text at a separator, padding an RGBA buffer into a
 * zero-filled power-of-two square, and plane geometry solved with 2 x 2 determinants.
 * convImagePowerOfTwo sizes its square with padToPowerOfTwo, which relies on isPowerOfTwo, while
 * the header's CrossLine template forwards any point type to crossSegments.
 */
#include "GLUtility.h"

#include <algorithm>
#include <cstring>

#include "Log.h"

namespace qiv {

namespace {

// The largest side convImagePowerOfTwo accepts; a 1024 x 1024 RGBA square is 4,194,304 bytes.
constexpr int kMaxPowerOfTwoSide = 1024;

}  // namespace

std::vector<std::string> GLUtility::split(const std::string& s, char c) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The loop ends once start reaches s.size(), which is why a trailing separator adds no empty
    // last piece and an empty string adds none at all.
    while (start < s.size()) {
        const size_t end = s.find(c, start);
        if (end == std::string::npos) {
            pieces.push_back(s.substr(start));
            break;
        }
        pieces.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool GLUtility::convImagePowerOfTwo(std::vector<unsigned char>* rgba, int* width, int* height) {
    if (*width < 1 || *height < 1) return false;
    const size_t rowBytes = static_cast<size_t>(*width) * 4;
    if (rgba->size() < rowBytes * static_cast<size_t>(*height)) {
        K7D_LOG_WARNING("image buffer shorter than its size: ", rgba->size(), *width, *height);
        return false;
    }
    // Example: 300 x 200 gives side 512; each 1200-byte row lands at a multiple of 2048 bytes (0,
    // 2048, 4096, ...) and everything else stays zero.
    const int side = padToPowerOfTwo(std::max(*width, *height));
    if (side > kMaxPowerOfTwoSide) return false;
    std::vector<unsigned char> square(static_cast<size_t>(side) * side * 4, 0);
    for (int row = 0; row < *height; ++row) {
        std::memcpy(&square[static_cast<size_t>(row) * side * 4], &(*rgba)[row * rowBytes],
                    rowBytes);
    }
    // The buffer is replaced only after the copy, so every earlier return leaves the image, width
    // and height untouched.
    rgba->swap(square);
    *width = side;
    *height = side;
    return true;
}

bool GLUtility::crossSegments(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d, double* x,
                              double* y) {
    // l is the determinant of the directions AB and DC; 0 means parallel or degenerate. t places
    // the crossing along AB and u along CD, each within 0..1 inside its segment. Example: A(0,0)
    // B(2,0) C(1,-1) D(1,1) give l = -4, t = u = 0.5 and the point (1,0).
    const double l = (b.x - a.x) * (c.y - d.y) - (b.y - a.y) * (c.x - d.x);
    if (l == 0.0) return false;
    const double t = ((c.x - a.x) * (c.y - d.y) - (c.y - a.y) * (c.x - d.x)) / l;
    const double u = ((c.y - a.y) * (b.x - a.x) - (c.x - a.x) * (b.y - a.y)) / l;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
    if (x != nullptr) *x = a.x + t * (b.x - a.x);
    if (y != nullptr) *y = a.y + t * (b.y - a.y);
    return true;
}

bool GLUtility::calcMatrix(const double m[2][2], const double v[2], double out[2]) {
    const double determinant = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (determinant == 0.0) return false;
    // Example: m = [[2,0],[0,4]] and v = [2,8] give determinant 8 and out = [1, 2].
    out[0] = (v[0] * m[1][1] - m[0][1] * v[1]) / determinant;
    out[1] = (m[0][0] * v[1] - v[0] * m[1][0]) / determinant;
    return true;
}

int GLUtility::padToPowerOfTwo(int n) {
    if (n < 1) return -1;
    if (isPowerOfTwo(n)) return n;
    // The search starts at 4, so 2 stays 2 (already a power of two) while 3 becomes 4 and 5
    // becomes 8.
    int side = 4;
    while (side <= n) side <<= 1;
    return side;
}

bool GLUtility::isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace qiv
