/*
 * Runs SQL text from the scripts on one open SQLite handle and keeps the rows as text copies. A
 * query is checked first, then run whole by runStatements, and rerun while the database answers
 * busy, locked or cannot open. On success its result set joins m_resultSets under a fresh id. The
 * console methods take that id, find the set again and move or read its cursor, currentRow, which
 * counts from 0 inside and from 1 towards the scripts. A set stays until clearResult or the
 * object's destruction, even after the database is closed.
 */
#include "script/SQLiteObject.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/Thread.h"
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerSQLiteObject);

IMPLEMENT_CONSOLE_CLASS(SQLiteObject, SimObject);

namespace {

// Busy, locked and cannot-open answers are retried this often, this far apart.
constexpr int kMaxRetries = 1000;
// With 1000 retries of 10 ms, a query that stays blocked holds the calling thread for at least 10
// seconds before it fails.
constexpr uint32_t kRetryDelayMs = 10;

bool isRetryable(int code) {
  return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CANTOPEN;
}

// The statement text with the k-th '?' turned into the numbered parameter ?k.
// A '?' inside a single-quoted literal stands for text within that literal,
// so the literal is split around the parameter ('a?b' becomes
// 'a' || ?1 || 'b'). quoted[k-1] tells whether the k-th '?' stood in a literal.
std::string parameterisedStatement(const char* sql, std::vector<bool>& quoted) {
  std::string out;
  bool inLiteral = false;
  int k = 0;
  for (const char* c = sql; *c; ++c) {
    // A doubled quote within a literal flips the flag twice, so the scan is still inside it
    // afterwards: in 'it''s ?' the placeholder counts as quoted.
    if (*c == '\'') inLiteral = !inLiteral;
    if (*c != '?') {
      out += *c;
      continue;
    }
    const std::string parameter = "?" + std::to_string(++k);
    quoted.push_back(inLiteral);
    if (inLiteral) {
      out += "' || " + parameter + " || '";
    } else {
      out += parameter;
      // Without the space a following digit would join the parameter number: "?5" must become "?1
      // 5", not "?15".
      if (c[1] >= '0' && c[1] <= '9') out += ' ';
    }
  }
  return out;
}

// An unquoted argument stands where a number may: it binds as an integer or a
// real when the whole text is one, else as text.
int bindArgument(sqlite3_stmt* statement, int index, const char* text, bool quoted) {
  if (!quoted && *text) {
    char* end = nullptr;
    // strtoll reports overflow through errno and leaves it alone on success, so an old value has
    // to be cleared first.
    errno = 0;
    const long long integer = std::strtoll(text, &end, 10);
    // The whole text must be consumed: 12 binds as an integer, while 1.5 stops at the dot and
    // 99999999999999999999 overflows, so both go on to strtod and bind as reals.
    if (errno == 0 && *end == 0) return sqlite3_bind_int64(statement, index, integer);
    const double real = std::strtod(text, &end);
    if (*end == 0) return sqlite3_bind_double(statement, index, real);
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text. A quoted argument comes here
  // unparsed, so 007 keeps its zeros, where unquoted it would bind as 7.
  return sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
}

bool isRefusedArgument(const char* text) {
  return std::strpbrk(text, ";'") != nullptr;
}

}  // namespace

// Closing again after onRemove is harmless because the handle is null by then. The sets that
// clearResult has not deleted are freed here.
SQLiteObject::~SQLiteObject() {
  closeDatabase();
  for (ResultSet_s* resultSet : m_resultSets) delete resultSet;
}

void SQLiteObject::onRemove() {
  closeDatabase();
  SimObject::onRemove();
}

// The former database is closed before the new one is tried, so a failed open leaves the object
// without a database.
bool SQLiteObject::openDatabase(const char* fileName) {
  closeDatabase();
  m_lastError.clear();
  sqlite3* database = nullptr;
  const int code = sqlite3_open(fileName ? fileName : "", &database);
  if (code == SQLITE_OK) {
    m_database = database;
    // The handle is stored before the callback runs, so the script can already query from
    // onOpened.
    Con::executef(this, "onOpened");
    return true;
  }
  // sqlite3_open can hand back a handle even when it fails, and that handle still has to be
  // closed. The message belongs to the handle, so it is copied first; without a handle the general
  // text for the code is used.
  m_lastError = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
  sqlite3_close(database);
  Con::executef(this, "onOpenFailed", m_lastError);
  return false;
}

void SQLiteObject::closeDatabase() {
  // sqlite3_close refuses while a prepared statement is open. runStatements finalizes its
  // statements before it returns, which keeps this close possible.
  if (m_database) sqlite3_close(m_database);
  m_database = nullptr;
}

int SQLiteObject::runStatements(const std::string& sql, const std::vector<const char*>& args,
                                ResultSet_s& resultSet) {
  if (!m_database) {
    m_lastError = sqlite3_errstr(SQLITE_MISUSE);
    return SQLITE_MISUSE;
  }
  std::vector<bool> quoted;
  const std::string statementText =
      args.empty() ? sql : parameterisedStatement(sql.c_str(), quoted);
  // tail points into statementText, and each prepare moves it past the statement just compiled.
  // Several statements in one text thus run in order, and the first failure stops the rest.
  const char* tail = statementText.c_str();
  while (*tail) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_database, tail, -1, &statement, &tail);
    if (code != SQLITE_OK) {
      m_lastError = sqlite3_errmsg(m_database);
      return code;
    }
    if (!statement) continue;  // only white space or a comment was left
    // The count is the highest parameter number in the statement, and numbers run on through the
    // whole text. With two statements of one '?' each, the second holds ?2, so its count is 2 and
    // ?2 takes args[1]. When no arguments are given, the parameters stay unbound and read as NULL.
    const int parameters = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= parameters && i <= static_cast<int>(args.size()); ++i)
      bindArgument(statement, i, args[i - 1], quoted[i - 1]);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      const int columns = sqlite3_column_count(statement);
      if (columns == 0) continue;
      // The first row stored fixes the column names and count. A result without rows therefore has
      // neither, and rows of a later statement in the same text are appended under the first one's
      // names.
      if (resultSet.rows.empty()) {
        resultSet.columnCount = columns;
        for (int c = 0; c < columns; ++c) {
          const char* name = sqlite3_column_name(statement, c);
          resultSet.columnNames.emplace_back(name ? name : "");
        }
      }
      std::vector<std::string>& row = resultSet.rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        // SQLite's pointer is good only until the next step or finalize, so the text is copied
        // into the row.
        const unsigned char* value = sqlite3_column_text(statement, c);
        row.emplace_back(value ? reinterpret_cast<const char*>(value) : "NULL");
      }
      ++resultSet.rowCount;
    }
    if (code != SQLITE_DONE) {
      // The message is copied at once, since a later call on the handle may replace it.
      m_lastError = sqlite3_errmsg(m_database);
      sqlite3_finalize(statement);
      return code;
    }
    sqlite3_finalize(statement);
  }
  return SQLITE_OK;
}

int32_t SQLiteObject::query(const char* sql, const std::vector<const char*>& args) {
  // These checks come before any SQL runs. A '?' inside a literal counts too, because
  // parameterisedStatement numbers it as well; two placeholders with one argument return 0 without
  // calling onQueryFailed.
  if (!args.empty()) {
    size_t placeholders = 0;
    for (const char* c = sql; *c; ++c) placeholders += *c == '?' ? 1 : 0;
    if (placeholders != args.size()) return 0;
    for (const char* arg : args) {
      if (isRefusedArgument(arg)) {
        Con::executef("sqlInjectionDetected", arg);
        return 0;
      }
    }
  }
  auto resultSet = std::make_unique<ResultSet_s>();
  // The id is used up even when the query then fails, so ids can have gaps. Counting starts at 1,
  // which leaves 0 to mean failure.
  resultSet->id = m_nextResultId++;
  int code = SQLITE_OK;
  for (int attempt = 0; attempt <= kMaxRetries; ++attempt) {
    if (attempt > 0) os::sleepMilliseconds(kRetryDelayMs);
    m_lastError.clear();
    // The reset below drops rows gathered before a busy answer, so a retry does not store them
    // twice. It would also wipe the id, which is therefore carried across.
    const int32_t id = resultSet->id;
    *resultSet = ResultSet_s();
    resultSet->id = id;
    code = runStatements(sql, args, *resultSet);
    if (!isRetryable(code)) break;
  }
  if (code != SQLITE_OK) {
    Con::executef(this, "onQueryFailed", m_lastError, std::to_string(code));
    return 0;
  }
  resultSet->valid = true;
  m_lastResultId = resultSet->id;
  // Ownership passes from the unique_ptr to m_resultSets, whose raw pointers are deleted by
  // clearResult or the destructor.
  m_resultSets.PushBack(resultSet.release());
  return m_lastResultId;
}

int32_t SQLiteObject::getLastAutoInsertId() const {
  if (!m_database) return 0;
  // Only the low 32 bits are returned: row id 4294967301 (2^32 + 5) comes back as 5.
  return static_cast<int32_t>(sqlite3_last_insert_rowid(m_database) & 0xFFFFFFFF);
}

// The pointer is borrowed and holds until clearResult deletes that set or the object is destroyed.
// Adding other sets does not move it, since the vector stores pointers.
SQLiteObject::ResultSet_s* SQLiteObject::findResultSet(int32_t id) {
  for (ResultSet_s* resultSet : m_resultSets)
    if (resultSet->id == id) return resultSet;
  return nullptr;
}

void SQLiteObject::clearResult(int32_t id) {
  // The loop variable is a reference, so its address is the slot that Erase expects. The loop must
  // end right after the erase, which changes the vector being walked; an unknown id changes
  // nothing.
  for (ResultSet_s*& resultSet : m_resultSets) {
    if (resultSet->id != id) continue;
    delete resultSet;
    m_resultSets.Erase(&resultSet);
    return;
  }
}

// For text pasted into a statement: it's becomes it''s. The result is of no use as a placeholder
// argument, because query refuses one that holds a quote.
std::string SQLiteObject::escapeString(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    out += *c;
    if (*c == '\'') out += '\'';
  }
  return out;
}

// When two columns share a name, as a join can produce, the first one wins. For a result without
// rows no names were stored, so the answer is 0.
int32_t SQLiteObject::getColumnIndex(const ResultSet_s& resultSet, const char* name) {
  for (size_t i = 0; i < resultSet.columnNames.size(); ++i)
    if (::strcasecmp(resultSet.columnNames[i].c_str(), name) == 0)
      return static_cast<int32_t>(i + 1);
  return 0;
}

const char* SQLiteObject::getColumn(ResultSet_s* resultSet, const char* column) {
  if (!resultSet) return "invalid_result_set";
  if (resultSet->rows.empty()) return "";
  const int32_t row = resultSet->currentRow;
  if (row < 0 || row >= static_cast<int32_t>(resultSet->rows.size())) return "invalid_row";
  // Text that converts to 0 is looked up as a name; "2" picks the second column directly.
  int32_t index = Con::toInt(column);
  if (index == 0) index = getColumnIndex(*resultSet, column);
  const std::vector<std::string>& values = resultSet->rows[row];
  // The row's own length is tested besides columnCount, because rows from a later statement can be
  // narrower than the first row.
  if (index <= 0 || index > resultSet->columnCount || index > static_cast<int32_t>(values.size()))
    return "invalid_column";
  return Con::copyToReturnBuffer(values[index - 1]);
}

// --- Console methods -------------------------------------------------------

CONSOLE_METHOD(SQLiteObject, openDatabase, bool, 3, 3,
               "(const char* filename) Opens the database specifed by filename.  Returns true or "
               "false.") {
  return object->openDatabase(argv[2]);
}

CONSOLE_METHOD(SQLiteObject, closeDatabase, void, 2, 2, "Closes the active database.") {
  object->closeDatabase();
}

CONSOLE_METHOD(SQLiteObject, query, int32_t, 4, 0,
               "(const char* sql, int mode) Performs an SQL query on the open database and "
               "returns an identifier to a valid result set. mode is currently unused, and is "
               "reserved for future use.") {
  // argv[2] is the statement and argv[3] the mode, so the placeholder arguments start at argv[4];
  // a call without them yields an empty vector.
  std::vector<const char*> args(argv + 4, argv + argc);
  return object->query(argv[2], args);
}

CONSOLE_METHOD(SQLiteObject, getLastAutoInsertId, int32_t, 2, 2, " ") {
  return object->getLastAutoInsertId();
}

CONSOLE_METHOD(SQLiteObject, clearResult, void, 3, 3,
               "(int resultSet) Clears memory used by the specified result set, and deletes the "
               "result set.") {
  object->clearResult(Con::toInt(argv[2]));
}

CONSOLE_METHOD(SQLiteObject, nextRow, void, 3, 3,
               "(int resultSet) Moves the result set's row pointer to the next row.") {
  // The cursor is not held within the rows. Past the last row getColumn answers "invalid_row", and
  // endOfResult is what tells a script's loop to stop.
  if (SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]))) ++rs->currentRow;
}

CONSOLE_METHOD(SQLiteObject, previousRow, void, 3, 3,
               "(int resultSet) Moves the result set's row pointer to the previous row") {
  if (SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]))) --rs->currentRow;
}

CONSOLE_METHOD(SQLiteObject, firstRow, void, 3, 3,
               "(int resultSet) Moves the result set's row pointer to the very first row in the "
               "result set.") {
  if (SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2])))
    rs->currentRow = 0;
}

CONSOLE_METHOD(SQLiteObject, lastRow, void, 3, 3,
               "(int resultSet) Moves the result set's row pointer to the very last row in the "
               "result set.") {
  // An empty result puts the cursor at -1, which getRow reports as 0.
  if (SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2])))
    rs->currentRow = rs->rowCount - 1;
}

CONSOLE_METHOD(SQLiteObject, setRow, void, 4, 4,
               "(int resultSet int row) Moves the result set's row pointer to the row specified.  "
               "Row indices start at 1 not 0.") {
  // Row 3 for the script is index 2 here. The value is stored unchecked, and getColumn tests it on
  // reading.
  if (SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2])))
    rs->currentRow = Con::toInt(argv[3]) - 1;
}

CONSOLE_METHOD(SQLiteObject, getRow, int32_t, 3, 3,
               "(int resultSet) Returns what row the result set's row pointer is currently on.") {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]));
  return rs ? rs->currentRow + 1 : 0;
}

CONSOLE_METHOD(SQLiteObject, numRows, int32_t, 3, 3,
               "(int resultSet) Returns the number of rows in the result set.") {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]));
  return rs ? rs->rowCount : 0;
}

CONSOLE_METHOD(SQLiteObject, numColumns, int32_t, 3, 3,
               "(int resultSet) Returns the number of columns in the result set.") {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]));
  return rs ? rs->columnCount : 0;
}

namespace {

bool isEndOfResult(SQLiteObject* object, const char* id) {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(id));
  // A missing set counts as ended, so a loop over a failed query's id 0 stops at once. With 3 rows
  // the end is reached when the cursor is 3.
  return !rs || rs->currentRow >= rs->rowCount;
}

}  // namespace

CONSOLE_METHOD(SQLiteObject, endOfResult, bool, 3, 3,
               "(int resultSet) Checks to see if the internal pointer for the specified result "
               "set is at the end, indicating there are no more rows left to read.") {
  return isEndOfResult(object, argv[2]);
}

CONSOLE_METHOD(SQLiteObject, EOR, bool, 3, 3, "(int resultSet) Same as endOfResult().") {
  return isEndOfResult(object, argv[2]);
}

// "EOF" is a macro of the C library, so this method is registered by hand.
namespace {

// The console passes a plain SimObject, so the type is checked here; an object of another class
// gets false. argv[2] exists because the command is registered for exactly 3 arguments.
bool endOfFileMethod(SimObject* simObject, int, const char** argv) {
  SQLiteObject* object = Con::detail::castTo<SQLiteObject>(simObject);
  return object && isEndOfResult(object, argv[2]);
}

}  // namespace

CONSOLE_FILE_STEP(endOfFileStep, Con::addCommand("SQLiteObject", "EOF", &endOfFileMethod,
                                                 "(int resultSet) Same as endOfResult().", 3, 3));

CONSOLE_METHOD(SQLiteObject, getColumnIndex, int32_t, 4, 4,
               "(resultSet columnName) Looks up the specified column name in the specified "
               "result set, and returns the columns index number.") {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]));
  return rs ? SQLiteObject::getColumnIndex(*rs, argv[3]) : 0;
}

CONSOLE_METHOD(SQLiteObject, getColumnName, const char*, 4, 4,
               "(resultSet columnIndex) Looks up the specified column index in the specified "
               "result set, and returns the column's name.") {
  SQLiteObject::ResultSet_s* rs = object->findResultSet(Con::toInt(argv[2]));
  if (!rs || rs->currentRow < 0 || rs->currentRow >= rs->rowCount) return "";
  // The index counts from 0 here, while getColumnIndex answers from 1: for columns id and name,
  // index 1 gives name, whose getColumnIndex is 2.
  const int32_t index = Con::toInt(argv[3]);
  if (index < 0 || index >= static_cast<int32_t>(rs->columnNames.size())) return "";
  return Con::copyToReturnBuffer(rs->columnNames[index]);
}

CONSOLE_METHOD(SQLiteObject, getColumn, const char*, 4, 4,
               "(resultSet column) Returns the value of the specified column (Column can be "
               "specified by name or index) in the current row of the specified result set.") {
  return SQLiteObject::getColumn(object->findResultSet(Con::toInt(argv[2])), argv[3]);
}

CONSOLE_METHOD(SQLiteObject, escapeString, const char*, 3, 3,
               "(string) Escapes the given string, making it safer to pass into a query.") {
  return Con::copyToReturnBuffer(SQLiteObject::escapeString(argv[2]));
}
