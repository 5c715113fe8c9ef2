// The TeX commands for letters outside ASCII, for the import and the export alike.
#include "bibtex/TexLetters.h"

#include <QHash>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
struct TexLetter {
    char16_t letter;
    const char* command; // as LaTeX's default font encoding reads it, so a document needs no package for it
};

// Only commands that compile without a package: \k, \DH, \TH, \ng and the guillemets need T1 and stay UTF-8.
constexpr TexLetter Letters[] = {
    {u'\u00A0', "~"},
    {u'¡', "\\textexclamdown"},
    {u'£', "\\pounds"},
    {u'§', "\\S"},
    {u'©', "\\textcopyright"},
    {u'¶', "\\P"},
    {u'¿', "\\textquestiondown"},
    {u'À', "\\`A"},
    {u'Á', "\\'A"},
    {u'Â', "\\^A"},
    {u'Ã', "\\~A"},
    {u'Ä', "\\\"A"},
    {u'Å', "\\AA"},
    {u'Æ', "\\AE"},
    {u'Ç', "\\c C"},
    {u'È', "\\`E"},
    {u'É', "\\'E"},
    {u'Ê', "\\^E"},
    {u'Ë', "\\\"E"},
    {u'Ì', "\\`I"},
    {u'Í', "\\'I"},
    {u'Î', "\\^I"},
    {u'Ï', "\\\"I"},
    {u'Ñ', "\\~N"},
    {u'Ò', "\\`O"},
    {u'Ó', "\\'O"},
    {u'Ô', "\\^O"},
    {u'Õ', "\\~O"},
    {u'Ö', "\\\"O"},
    {u'Ø', "\\O"},
    {u'Ù', "\\`U"},
    {u'Ú', "\\'U"},
    {u'Û', "\\^U"},
    {u'Ü', "\\\"U"},
    {u'Ý', "\\'Y"},
    {u'ß', "\\ss"},
    {u'à', "\\`a"},
    {u'á', "\\'a"},
    {u'â', "\\^a"},
    {u'ã', "\\~a"},
    {u'ä', "\\\"a"},
    {u'å', "\\aa"},
    {u'æ', "\\ae"},
    {u'ç', "\\c c"},
    {u'è', "\\`e"},
    {u'é', "\\'e"},
    {u'ê', "\\^e"},
    {u'ë', "\\\"e"},
    {u'ì', "\\`\\i"},
    {u'í', "\\'\\i"},
    {u'î', "\\^\\i"},
    {u'ï', "\\\"\\i"},
    {u'ñ', "\\~n"},
    {u'ò', "\\`o"},
    {u'ó', "\\'o"},
    {u'ô', "\\^o"},
    {u'õ', "\\~o"},
    {u'ö', "\\\"o"},
    {u'ø', "\\o"},
    {u'ù', "\\`u"},
    {u'ú', "\\'u"},
    {u'û', "\\^u"},
    {u'ü', "\\\"u"},
    {u'ý', "\\'y"},
    {u'ÿ', "\\\"y"},
    {u'Ā', "\\=A"},
    {u'ā', "\\=a"},
    {u'Ă', "\\u A"},
    {u'ă', "\\u a"},
    {u'Ć', "\\'C"},
    {u'ć', "\\'c"},
    {u'Č', "\\v C"},
    {u'č', "\\v c"},
    {u'Ď', "\\v D"},
    {u'ď', "\\v d"},
    {u'Ē', "\\=E"},
    {u'ē', "\\=e"},
    {u'Ė', "\\.E"},
    {u'ė', "\\.e"},
    {u'Ě', "\\v E"},
    {u'ě', "\\v e"},
    {u'Ğ', "\\u G"},
    {u'ğ', "\\u g"},
    {u'Ī', "\\=I"},
    {u'ī', "\\=\\i"},
    {u'İ', "\\.I"},
    {u'ı', "\\i"},
    {u'Ł', "\\L"},
    {u'ł', "\\l"},
    {u'Ń', "\\'N"},
    {u'ń', "\\'n"},
    {u'Ň', "\\v N"},
    {u'ň', "\\v n"},
    {u'Ō', "\\=O"},
    {u'ō', "\\=o"},
    {u'Ő', "\\H O"},
    {u'ő', "\\H o"},
    {u'Œ', "\\OE"},
    {u'œ', "\\oe"},
    {u'Ŕ', "\\'R"},
    {u'ŕ', "\\'r"},
    {u'Ř', "\\v R"},
    {u'ř', "\\v r"},
    {u'Ś', "\\'S"},
    {u'ś', "\\'s"},
    {u'Ş', "\\c S"},
    {u'ş', "\\c s"},
    {u'Š', "\\v S"},
    {u'š', "\\v s"},
    {u'Ţ', "\\c T"},
    {u'ţ', "\\c t"},
    {u'Ť', "\\v T"},
    {u'ť', "\\v t"},
    {u'Ū', "\\=U"},
    {u'ū', "\\=u"},
    {u'Ů', "\\r U"},
    {u'ů', "\\r u"},
    {u'Ű', "\\H U"},
    {u'ű', "\\H u"},
    {u'Ÿ', "\\\"Y"},
    {u'Ź', "\\'Z"},
    {u'ź', "\\'z"},
    {u'Ż', "\\.Z"},
    {u'ż', "\\.z"},
    {u'Ž', "\\v Z"},
    {u'ž', "\\v z"},
};

const QHash<char16_t, QString>& commandOf()
{
    static const QHash<char16_t, QString> commands = [] {
        QHash<char16_t, QString> map;
        for (const TexLetter& entry : Letters)
            map.insert(entry.letter, QString::fromLatin1(entry.command));
        return map;
    }();
    return commands;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The table read backwards: a command's name (without the backslash) to its arguments (empty for a letter of its
// own; a letter or "\\i") and their letters. Views into the table's strings: the import asks at every backslash.
using Arguments = std::vector<std::pair<std::string_view, char16_t>>;

const std::unordered_map<std::string_view, Arguments>& reversed()
{
    static const auto table = [] {
        std::unordered_map<std::string_view, Arguments> byName;
        for (const TexLetter& entry : Letters) {
            const std::string_view command(entry.command);
            if (command.size() < 2 || command[0] != '\\')
                continue; // the tie ~ is a space, not a letter
            size_t end = 2;
            if (isAsciiLetter(command[1]))
                while (end < command.size() && isAsciiLetter(command[end]))
                    ++end;
            std::string_view argument = command.substr(end);
            if (!argument.empty() && argument[0] == ' ')
                argument.remove_prefix(1);
            byName[command.substr(1, end - 1)].emplace_back(argument, entry.letter);
        }
        return byName;
    }();
    return table;
}

char16_t letterOf(const Arguments& arguments, std::string_view argument)
{
    for (const auto& [spelled, letter] : arguments)
        if (spelled == argument)
            return letter;
    return 0;
}

// The accent's argument at data[at]: a letter, or \i not followed by a letter; its length, 0 when there is none.
qsizetype argumentAt(const char* data, qsizetype size, qsizetype at)
{
    if (at < size && isAsciiLetter(data[at]))
        return 1;
    if (at + 1 < size && data[at] == '\\' && data[at + 1] == 'i' && (at + 2 == size || !isAsciiLetter(data[at + 2])))
        return 2;
    return 0;
}

bool isImportedUmlaut(const QString& command)
{
    return command.size() == 3 && command.startsWith(QLatin1String("\\\""))
           && ImportedUmlaut(char(command[2].unicode()));
}
} // namespace

char16_t ImportedUmlaut(char letter)
{
    // Looked up once per letter: the import asks for every backslash of a file.
    static const auto umlauts = [] {
        std::array<char16_t, 128> table{};
        for (const TexLetter& entry : Letters) {
            const QLatin1StringView command(entry.command);
            if (command.size() == 3 && command.startsWith(QLatin1String("\\\""))
                && std::strchr("uaoUAO", command[2].toLatin1()))
                table[size_t(command[2].toLatin1())] = entry.letter;
        }
        return table;
    }();
    return letter > 0 ? umlauts[size_t(letter)] : 0;
}

QString WithTexCommands(const QString& value, qsizetype* uncovered)
{
    QString written;
    written.reserve(value.size() + 16);
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        const auto command = c.unicode() < 0x80 ? commandOf().end() : commandOf().find(c.unicode());
        if (command == commandOf().end()) {
            if (c.unicode() >= 0x80 && !c.isLowSurrogate())
                ++*uncovered;
            written += c;
            continue;
        }
        const bool aloneInBraces = at > 0 && value[at - 1] == u'{' && at + 1 < value.size() && value[at + 1] == u'}';
        // Braces of its own end a command before the letters after it and make it one letter for BibTeX's sorting;
        // the umlauts stay as they were always written.
        if (aloneInBraces || isImportedUmlaut(*command) || *command == u"~")
            written += *command;
        else
            written += u'{' + *command + u'}';
    }
    return written;
}

SpelledLetter TexLetterAt(const char* data, qsizetype size, qsizetype at)
{
    qsizetype end = at + 2;
    if (end > size)
        return {};
    if (isAsciiLetter(data[at + 1]))
        while (end < size && isAsciiLetter(data[end]))
            ++end;
    const auto named = reversed().find(std::string_view(data + at + 1, size_t(end - at - 1)));
    if (named == reversed().end())
        return {};
    const Arguments& arguments = named->second;
    if (const char16_t own = letterOf(arguments, {})) {
        const bool emptyBraces = end + 1 < size && data[end] == '{' && data[end + 1] == '}';
        return {own, end - at + (emptyBraces ? 2 : 0)};
    }
    qsizetype argument = end;
    if (isAsciiLetter(data[at + 1])) { // a word ends at a blank or a brace
        while (argument < size && data[argument] == ' ')
            ++argument;
        if (argument == end && (argument == size || data[argument] != '{'))
            return {};
    }
    const bool braced = argument < size && data[argument] == '{';
    const qsizetype start = argument + (braced ? 1 : 0);
    const qsizetype length = argumentAt(data, size, start);
    if (length == 0 || (braced && (start + length >= size || data[start + length] != '}')))
        return {};
    const char16_t letter = letterOf(arguments, std::string_view(data + start, size_t(length)));
    if (!letter)
        return {};
    return {letter, start + length + (braced ? 1 : 0) - at};
}
