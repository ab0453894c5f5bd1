#ifndef TOLKMAPS_COMMON_GLUTILITY_H
#define TOLKMAPS_COMMON_GLUTILITY_H

#include <string>
#include <vector>

namespace qiv {

// Stateless helpers shared across the engine: text splitting, power-of-two
// padding of images and plane geometry. They use no GL, so that every layer
// may call them; any thread.
class GLUtility {
public:
    // The pieces of `s` between occurrences of `c`, in order. Consecutive
    // separators give empty pieces, a leading one an empty first piece; a
    // trailing separator adds no empty last piece; "" gives no piece.
    static std::vector<std::string> split(const std::string& s, char c);

    // Makes an RGBA image (4 bytes per pixel, rows top first) square with a
    // power-of-two side (padToPowerOfTwo of the larger side), the image in the
    // top-left corner and the rest zero. Sides above 1024, sizes below 1 and a
    // buffer shorter than width x height x 4 leave everything unchanged.
    // Answers whether the image now has the square power-of-two side.
    static bool convImagePowerOfTwo(std::vector<unsigned char>* rgba, int* width, int* height);

    // Intersection of segments AB and CD, points of any type with x and y.
    // False when they are parallel (collinear overlaps included) or do not
    // meet within both segments; otherwise the crossing point is written to x
    // and y when they are given.
    template <typename Point>
    static bool CrossLine(const Point& a, const Point& b, const Point& c, const Point& d, double* x,
                          double* y) {
        return crossSegments({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, x, y);
    }

    // Solves m * out = v for a 2 x 2 matrix m (row major) by Cramer's rule.
    // False, out untouched, when the determinant is 0.
    static bool calcMatrix(const double m[2][2], const double v[2], double out[2]);

    // -1 for n < 1; n when it is a power of two; otherwise the smallest power
    // of two that is at least 4 and greater than n.
    static int padToPowerOfTwo(int n);
    static bool isPowerOfTwo(int n);

private:
    struct PlanePoint {
        double x;
        double y;
    };
    static bool crossSegments(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d, double* x,
                              double* y);
};

}  // namespace qiv

#endif
