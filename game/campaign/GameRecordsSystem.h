// The engine system of the results log and per-opponent records. No record
// is kept yet; it takes part in the frame only.
#pragma once

// Creates the system and registers it for per-frame update.
void createGameRecordsSystem();
