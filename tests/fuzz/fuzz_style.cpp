// Fuzz target: the style file reader (settings.dat, defaults.dat); a style read is written and read back the same.
#include "FuzzInput.h"
#include "biblio/BibStyle.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BibStyle style;
    if (!ReadStyleFile(FuzzInputFile(data, size, QStringLiteral("settings.dat")), style).isEmpty())
        return 0;
    const std::optional<QByteArray> written = StyleFileBytes(style);
    if (written && StyleFromBytes(*written) != style)
        std::abort(); // a style that does not survive its own file
    return 0;
}
