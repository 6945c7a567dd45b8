#pragma once
#include <cstdint>

class Db;

// Ends the write transaction open on `db` (journal mode DELETE) so that it lasts: COMMIT,
// which deletes the journal, then the sync of the folder the journal lay in, so that the
// deletion is on the disk before anything more is written to the file (the signature): a
// disk that kept the file's new pages but lost the folder's last change would bring the
// journal back with the old pages. A folder that cannot be synced (a VirtualBox shared
// folder answers EINVAL) is left so, as SQLite leaves one it syncs when it makes a journal:
// the commit is done all the same.
//
// A COMMIT that reports failure is done where the transaction is in the file nonetheless:
// it ended, no journal SQLite would roll back lies beside the file, and the file's change
// counter, which the transaction's first write into the file moves, is no longer
// `counterAtBegin` (its value when the transaction began). Otherwise throws the COMMIT's
// DbError: nothing of the transaction is in the file, or its journal takes it back at the
// file's next connection; the caller rolls back what is still open.
void CommitWrite(Db& db, std::uint32_t counterAtBegin);
