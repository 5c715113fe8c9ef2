// Screen rules of the main window: the large-screen flag and the size of the record editor on big screens.
#include "platform/ScreenRules.h"

#include <cmath>

namespace {

constexpr int DesignWidth = 1024;
constexpr int DesignHeight = 768;
constexpr double DesignDotsPerInch = 96.0;

// std::nearbyint rounds ties to even under the default rounding mode.
int RoundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

bool IsLargeScreen(int screenHeight, double dotsPerInch)
{
    return screenHeight > DesignHeight || dotsPerInch > DesignDotsPerInch;
}

bool EditorNeedsSizing(QSize screen)
{
    return screen.width() > DesignWidth || screen.height() > DesignHeight;
}

QSize EditorBasis(QSize screen)
{
    double w = screen.width();
    double h = screen.height();
    const double aspect = w / h;
    if (aspect > 1.4)
        w = RoundHalfEven(w / (aspect / 1.3333333333333333));
    if (w > DesignWidth) {
        w = RoundHalfEven(w * 0.8);
        h = RoundHalfEven(h * 0.8);
    }
    return QSize(int(w), int(h));
}

QSize EditorOuterSize(QSize basis, QSize client, QSize frame)
{
    return QSize(basis.width() * client.width() / DesignWidth + frame.width(),
                 basis.height() * client.height() / DesignHeight + frame.height());
}

double EditorContentScale(QSize basis)
{
    return double(basis.height()) / DesignHeight;
}
