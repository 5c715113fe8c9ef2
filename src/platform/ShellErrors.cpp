// The texts of the errors that opening a document with its program can give.
#include "platform/ShellErrors.h"

#include "store/Catalog.h"

#include <utility>

// Linear search of a small table from system code to catalogue number. CatalogText then adds the
// language offset: code 2 gives text 414, read as entry 1414 while LanguageOffset is 1000.
QString OpenDocumentErrorText(int code)
{
    static constexpr std::pair<int, int> texts[] = {{0, 413},
                                                    {2, 414},
                                                    {3, 415},
                                                    {5, 416},
                                                    {6, 417},
                                                    {8, 418},
                                                    {10, 419},
                                                    {11, 420},
                                                    {12, 421},
                                                    {13, 422},
                                                    {14, 423},
                                                    {15, 424},
                                                    {19, 425},
                                                    {20, 426},
                                                    // Reported as success it would leave the user waiting.
                                                    {ShellError::NoAssociation, 423}};
    // The first pair with that code wins. Text numbers may repeat, as 14 and NoAssociation both
    // use 423.
    for (const auto& [error, text] : texts)
        if (error == code)
            return CatalogText(text);
    // A code not in the table, such as 1 or 4, gives an empty string.
    return {};
}
