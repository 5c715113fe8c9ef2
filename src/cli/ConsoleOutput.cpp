// Writing the command line's text, guarding a terminal against the control characters of stored values.
#include "cli/ConsoleOutput.h"

#include "platform/ControlCharacters.h"

#include <unistd.h>

ConsoleOutput::ConsoleOutput(FILE* stream)
    : terminal_(isatty(fileno(stream)) == 1)
{
    file_.open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    const QByteArrayView bytes(data, size);
    // The decoder keeps a character whose bytes are split between two writes until the rest arrives.
    const bool written = terminal_ ? file_.write(WithControlCharactersShown(decoder_(bytes)).toUtf8()) >= 0
                                   : file_.write(data, size) == size;
    return written ? size : -1;
}
