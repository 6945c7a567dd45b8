#pragma once
// The expat parsers of the workbook reader.
#include <expat.h>

#include <optional>

// A parser with namespace processing (`separator` between a name's namespace and its local
// part) that scans a token it has not seen the end of again with each piece it is handed, as
// the reader's bound on markup needs. Expat's reparse deferral (upstream's 2.6 on, and older
// releases with it backported, as Debian 12's 2.5.0 since a security update) would hold such a
// token back until much more came, so that one ending within the bound went unreported and was
// refused: it is turned off where the library the program runs with has it. Nullptr where
// memory runs out.
XML_Parser CreateXmlParserNS(XML_Char separator);

// Whether the expat the program runs with has reparse deferral: told by its switch
// (XML_SetReparseDeferralEnabled) among the loaded libraries, looked up once, as no version
// number tells.
bool ExpatHasReparseDeferral();

// expat's switch of a parser's reparse deferral (XML_SetReparseDeferralEnabled).
typedef XML_Bool(XMLCALL* ReparseDeferralSwitch)(XML_Parser parser, XML_Bool enabled);
// Tests only: `off` in place of the library's switch (nullptr: as a library without one);
// std::nullopt: the library's own again.
void SetReparseDeferralSwitchForTesting(std::optional<ReparseDeferralSwitch> off);
