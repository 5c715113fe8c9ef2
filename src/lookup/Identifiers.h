// DOIs and arXiv ids as people paste them: recognised, checked and reduced to the bare identifier.
#pragma once

#include <QString>
#include <optional>

enum class IdentifierKind { Doi, Arxiv };

struct Identifier {
    IdentifierKind kind = IdentifierKind::Doi;
    QString id; // "10.1000/xyz", "2101.00001v2", "hep-th/9901001"
    bool operator==(const Identifier&) const = default;
};

// The DOI of "10.1000/xyz", "doi:10.1000/xyz" or "https://doi.org/10.1000/xyz" (dx.doi.org, http, percent-encoded
// too); nothing when the text is none of these or holds a blank or a control character.
std::optional<QString> CleanDoi(const QString& text);
// The arXiv id of "2101.00001", "2101.00001v2", "arXiv:2101.00001", "hep-th/9901001", "math.GT/0309136" or the
// address of its abstract page; nothing otherwise.
std::optional<QString> CleanArxivId(const QString& text);
// A DOI or an arXiv id, whichever the text is.
std::optional<Identifier> ParseIdentifier(const QString& text);

// The id without its version: "2101.00001v2" -> "2101.00001".
QString ArxivIdWithoutVersion(const QString& id);
// The DOI arXiv gives every paper: "10.48550/arXiv.2101.00001".
QString ArxivDoi(const QString& id);
