#include "platform/workbook/xml_parser.h"

#include <dlfcn.h>

namespace {

// The switch where the library the program has loaded has it (the program links expat's shared
// library): the one the build was configured against may be older.
ReparseDeferralSwitch LoadedSwitch() {
    static const auto off =
        reinterpret_cast<ReparseDeferralSwitch>(::dlsym(RTLD_DEFAULT, "XML_SetReparseDeferralEnabled"));
    return off;
}

std::optional<ReparseDeferralSwitch>& SwitchForTesting() {
    static std::optional<ReparseDeferralSwitch> off;
    return off;
}

}  // namespace

XML_Parser CreateXmlParserNS(XML_Char separator) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, separator);
    const ReparseDeferralSwitch off = SwitchForTesting() ? *SwitchForTesting() : LoadedSwitch();
    if (parser && off) off(parser, XML_FALSE);
    return parser;
}

bool ExpatHasReparseDeferral() { return LoadedSwitch() != nullptr; }

void SetReparseDeferralSwitchForTesting(std::optional<ReparseDeferralSwitch> off) { SwitchForTesting() = off; }
