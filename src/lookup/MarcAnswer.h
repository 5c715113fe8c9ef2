// Reading the national library's SRU answer with its first MARC21-xml record (by ISBN or ISSN).
#pragma once

#include "lookup/LookupAnswer.h"

#include <QByteArray>

// Authors (100, 700), title and subtitle (245), edition (250), place, publisher and year (264, else 260),
// pages (300), series (490), ISBN and EAN (020), ISSN (022), language (041), and the type from the leader:
// a serial becomes "periodical", a monograph "book". Only what the record holds is written.
LookupAnswer ReadMarcAnswer(const QByteArray& answer);
