#pragma once

// The name of a SQLite VFS, registered at the first call beside the system's (not as the
// default), that opens a database file read-only as it lies: the main file alone, read through
// ReadFileAt with SQLite's header in place of its first 15 bytes (whatever a program signed
// there); nothing is written, locked or looked for beside it (no journal). A statement's
// temporary files are the system's own. Where a read or the open of the file fails,
// sqlite3_system_errno gives that failure's errno. Null where it cannot be registered.
const char* UnderSqliteHeaderVfs();
