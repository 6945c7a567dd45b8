/*
 * Splits an identifier into its three-character prefix and the numeric serial after it.
 */
#include "model/identifiers.h"

#include "platform/format.h"
#include "platform/text.h"

std::string GetParentId(std::string_view id) { return Utf8Left(id, 3); }

int GetIdSerial(std::string_view id) { return ParseIntPrefix(Utf8Mid(id, 3)); }
