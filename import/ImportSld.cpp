// SLD: balances O2002TSW, a row identified by TswIdn. The mark writes "*DEL" into TswSto;
// update mode has no effect. The first line of the file chooses its record length, 432 (with
// TswAmp) or 427, for every line of that file. The insert leaves TswAmp out for the rest of
// the process once the table turned out not to have it (LadomatSQL).
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 426 of a short and 431 of a long record is not read.
constexpr Field kLayout[] = {
    {.id = kSldIdn, .name = "TswIdn", .position = 0, .width = 50},
    {.id = kSldSto, .name = "TswSto", .position = 50, .width = 8},
    {.id = kSldLiz, .name = "Tswliz", .position = 58, .width = 5},
    {.id = kSldMnd, .name = "TswMnd", .position = 63, .width = 5},
    {.id = kSldW01, .name = "TswW01", .position = 68, .width = 8},
    {.id = kSldW02, .name = "TswW02", .position = 76, .width = 10},
    {.id = kSldW03, .name = "TswW03", .position = 86, .width = 10},
    {.id = kSldW04, .name = "TswW04", .position = 96, .width = 10},
    {.id = kSldW05, .name = "TswW05", .position = 106, .width = 10},
    {.id = kSldW06, .name = "TswW06", .position = 116, .width = 10},
    {.id = kSldW07, .name = "TswW07", .position = 126, .width = 10},
    {.id = kSldW08, .name = "TswW08", .position = 136, .width = 10},
    {.id = kSldW09, .name = "TswW09", .position = 146, .width = 10},
    {.id = kSldW10, .name = "TswW10", .position = 156, .width = 10},
    {.id = kSldW11, .name = "TswW11", .position = 166, .width = 10},
    {.id = kSldW12, .name = "TswW12", .position = 176, .width = 10},
    {.id = kSldW13, .name = "TswW13", .position = 186, .width = 10},
    {.id = kSldW14, .name = "TswW14", .position = 196, .width = 10},
    {.id = kSldW15, .name = "TswW15", .position = 206, .width = 10},
    {.id = kSldW16, .name = "TswW16", .position = 216, .width = 10},
    {.id = kSldF01, .name = "TswF01", .position = 226, .width = 20},
    {.id = kSldF02, .name = "TswF02", .position = 246, .width = 20},
    {.id = kSldF03, .name = "TswF03", .position = 266, .width = 20},
    {.id = kSldF04, .name = "TswF04", .position = 286, .width = 20},
    {.id = kSldF05, .name = "TswF05", .position = 306, .width = 20},
    {.id = kSldF06, .name = "TswF06", .position = 326, .width = 20},
    {.id = kSldF07, .name = "TswF07", .position = 346, .width = 20},
    {.id = kSldF08, .name = "TswF08", .position = 366, .width = 20},
    {.id = kSldF09, .name = "TswF09", .position = 386, .width = 20},
    {.id = kSldF10, .name = "TswF10", .position = 406, .width = 20},
    {.id = kSldAmp, .name = "TswAmp", .position = 426, .width = 5, .longOnly = true},
};

}  // namespace

extern const FileType kFileTypeSld{
    .name = "SLD",
    .lengths = {432, 427},
    .lengthChoice = LengthChoice::kPerFile,
    .layout = kLayout,
    .mark = SQL_O2002Tsw_SetDelete,
    .write = SQL_O2002Tsw_Write,
    .sweep = SQL_O2002Tsw_Delete,
    .markMessage = "Fehler in SQL_O2002Tsw_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_O2002Tsw_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_O2002Tsw_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in O2002TSW eingefuegt",
};

}  // namespace import
