#pragma once
// The check of what each workstation of the load run (kv_load) was told of its saves
// against what the database holds once every workstation has ended, a server restart in
// the middle included:
//   - a booking, payment, general journal or cancellation told saved is stored exactly
//     once (found by what it wrote that names it alone: its booking code, the tag in its
//     payment's user or its journal's description, its journal number); one told refused
//     is not stored at all; one whose commit is not known (the connection dropped at the
//     COMMIT and could not be opened again) may be either;
//   - the edits of a row (a ticket's name, a payment's amount, a journal's description, a
//     partner's address) chain: each writer compares the row with what it read under the
//     row's lock and refuses when it differs, so every edit that landed read the value the
//     previous one wrote. Walking from the row's first value along the acknowledged edits
//     must use every one of them and end at the stored value; a lost acknowledged edit, or
//     an edit told refused that landed, breaks the chain.

#include "bench/load_checks.h"
#include "bench/load_operations.h"

#include <QList>

class DbConnection;

QList<BookCheckResult> CheckSaveOutcomes(DbConnection &connection, const QList<SaveRecord> &records);
