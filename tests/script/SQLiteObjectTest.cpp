/*
 * Drives a SQLiteObject through its script methods against a real database file in a temporary
 * folder. Each test starts with a fresh people table holding Ann (id 1, score 10) and Bob (id 2,
 * score NULL). A query returns the id of a result set, or "0" on failure, and the other methods
 * take that id to move a cursor and read columns. Script callbacks append a line to g_calls, which
 * SetUp empties, so a test can check what was reported as well as what was returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "script/ConsoleRegistration.h"
#include "script/SQLiteObject.h"
#include "tests/engine/files/TempFolder.h"

namespace {

// Shared by the handlers and the tests; a test clears it before the step whose callbacks it wants
// to count.
std::vector<std::string> g_calls;

class SQLiteObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
    g_calls.clear();
    // Builds a handler that logs its label and its arguments. In a method callback these start at
    // argv[2], while in the plain function below the first one is argv[1].
    auto record = [](const char* what) {
      return [what](SimObject*, int argc, const char** argv) {
        std::string call = what;
        for (int i = 2; i < argc; ++i) call += std::string(" ") + argv[i];
        g_calls.push_back(call);
        return std::string();
      };
    };
    Con::addScriptHandler(nullptr, "sqlInjectionDetected", [](SimObject*, int, const char** argv) {
      g_calls.push_back(std::string("injection ") + argv[1]);
      return std::string();
    });
    // The handlers must be in place before openDatabase runs, because the check after it expects
    // the onOpened call.
    Con::addScriptHandler("SQLiteObject", "onOpened", record("opened"));
    Con::addScriptHandler("SQLiteObject", "onOpenFailed", record("openFailed"));
    Con::addScriptHandler("SQLiteObject", "onQueryFailed", record("queryFailed"));

    m_db = static_cast<SQLiteObject*>(ConsoleClass::createObject("SQLiteObject"));
    ASSERT_NE(m_db, nullptr);
    ASSERT_TRUE(m_db->registerObject());
    Sim::getRootGroup()->addObject(m_db);
    ASSERT_STREQ(Con::executef(m_db, "openDatabase", m_folder / "game.db"), "1");
    EXPECT_EQ(g_calls, std::vector<std::string>{"opened"});
    g_calls.clear();
    ASSERT_NE(run("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, score INTEGER)"), "0");
    ASSERT_NE(run("INSERT INTO people (name, score) VALUES ('Ann', 10), ('Bob', NULL)"), "0");
  }
  void TearDown() override { Sim::shutdown(); }

  template <typename... Args>
  std::string run(const char* sql, const Args&... args) {
    // The bound values follow the "0", one for each ? in the SQL.
    return Con::executef(m_db, "query", sql, "0", args...);
  }
  std::string call(const char* method, const std::string& rs, const char* arg = nullptr) {
    return arg ? Con::executef(m_db, method, rs, arg) : Con::executef(m_db, method, rs);
  }

  // As a member it is destroyed after TearDown, so the folder is still there while Sim shuts down.
  qvl::test::TempFolder m_folder;
  SQLiteObject* m_db = nullptr;
};

// Rows count from 1 and the cursor starts on the first. Columns count from 1 in getColumn and
// getColumnIndex but from 0 in getColumnName, so name is column 1 there and column 0 here.
TEST_F(SQLiteObjectTest, ReadsRowsWithTheCursor) {
  const std::string rs = run("SELECT name, score FROM people ORDER BY id");
  ASSERT_NE(rs, "0");
  EXPECT_EQ(call("numRows", rs), "2");
  EXPECT_EQ(call("numColumns", rs), "2");
  EXPECT_EQ(call("getRow", rs), "1");
  EXPECT_EQ(call("getColumn", rs, "name"), "Ann");
  EXPECT_EQ(call("getColumn", rs, "2"), "10");
  EXPECT_EQ(call("getColumnName", rs, "0"), "name");
  EXPECT_EQ(call("getColumnIndex", rs, "NAME"), "1");
  EXPECT_EQ(call("getColumn", rs, "nope"), "invalid_column");
  EXPECT_EQ(call("getColumn", rs, "3"), "invalid_column");
  call("nextRow", rs);
  // Bob's SQL NULL comes back as the text NULL, not as an empty string.
  EXPECT_EQ(call("getColumn", rs, "score"), "NULL");
  EXPECT_EQ(call("EOF", rs), "0");
  call("lastRow", rs);
  // One step past the last row is a valid cursor position: the end is reported and reads give
  // invalid_row, until setRow brings the cursor back.
  call("nextRow", rs);
  EXPECT_EQ(call("endOfResult", rs), "1");
  EXPECT_EQ(call("EOR", rs), "1");
  EXPECT_EQ(call("getColumn", rs, "name"), "invalid_row");
  EXPECT_EQ(call("getColumnName", rs, "0"), "");
  Con::executef(m_db, "setRow", rs, "1");
  EXPECT_EQ(call("getColumn", rs, "name"), "Ann");

  call("clearResult", rs);
  EXPECT_EQ(call("getColumn", rs, "name"), "invalid_result_set");
  // A cleared id counts as ended and empty, so a loop that runs until endOfResult stops on it.
  EXPECT_EQ(call("endOfResult", rs), "1");
  EXPECT_EQ(call("numRows", rs), "0");
}

// A query that matches nothing still succeeds and gets an id. Its set has no columns either, and
// reading one gives an empty string, not invalid_row.
TEST_F(SQLiteObjectTest, EmptyResultAndInsertId) {
  const std::string rs = run("SELECT * FROM people WHERE score > 100");
  ASSERT_NE(rs, "0");
  EXPECT_EQ(call("numRows", rs), "0");
  EXPECT_EQ(call("numColumns", rs), "0");
  EXPECT_EQ(call("endOfResult", rs), "1");
  EXPECT_EQ(call("getColumn", rs, "1"), "");
  run("INSERT INTO people (name) VALUES (?)", "Cyd");
  // Ann and Bob took ids 1 and 2 in SetUp, so Cyd is row 3.
  EXPECT_STREQ(Con::executef(m_db, "getLastAutoInsertId"), "3");
}

// A ? marks a value even inside quotes, where SQLite itself would see a plain character, and the
// quoted text around it is kept: '%?%' with o searches for %o%.
TEST_F(SQLiteObjectTest, ArgumentsAreBoundNotPasted) {
  // One '?' inside quotes with one argument; numbers outside quotes.
  std::string rs = run("SELECT id FROM people WHERE name = '?'", "Bob");
  EXPECT_EQ(call("getColumn", rs, "id"), "2");
  rs = run("SELECT name FROM people WHERE score = ? LIMIT ?", "10", "1");
  EXPECT_EQ(call("getColumn", rs, "1"), "Ann");
  rs = run("SELECT name FROM people WHERE name LIKE '%?%'", "o");
  EXPECT_EQ(call("getColumn", rs, "1"), "Bob");
  // Text that would be SQL when pasted stays a value.
  rs = run("SELECT count(*) AS n FROM people WHERE name = ?", "name");
  EXPECT_EQ(call("getColumn", rs, "n"), "0");
  rs = run("SELECT count(*) AS n FROM people WHERE name = '?'", "x' OR 'a'='a");
  EXPECT_EQ(rs, "0");  // refused: holds a quote
  // Pasted, this condition would be true for both rows. Bound, it is one text that equals no
  // score, and having no quote or semicolon it is not refused.
  rs = run("SELECT count(*) AS n FROM people WHERE score = ?", "10 OR 1=1");
  EXPECT_EQ(call("getColumn", rs, "n"), "0");
  // Only the argument with the quotes was reported; the other queries made no callback.
  EXPECT_TRUE(g_calls.size() == 1 && g_calls[0].rfind("injection", 0) == 0);

  // Count mismatch: nothing runs.
  EXPECT_EQ(run("INSERT INTO people (name) VALUES ('?')", "a", "b"), "0");
  EXPECT_EQ(run("SELECT 1", "a"), "0");
  rs = run("SELECT count(*) FROM people");
  EXPECT_EQ(call("getColumn", rs, "1"), "2");
}

// An argument holding a quote or a semicolon stops the query. The handler gets the argument
// unchanged, and onQueryFailed is not called as well.
TEST_F(SQLiteObjectTest, RefusedArguments) {
  const char* refused[] = {"'Ann", "Ann; DROP TABLE people", ";", "O'Neil"};
  for (const char* arg : refused) {
    g_calls.clear();
    EXPECT_EQ(run("SELECT * FROM people WHERE name = '?'", arg), "0") << arg;
    EXPECT_EQ(g_calls, std::vector<std::string>{std::string("injection ") + arg});
  }
  const std::string rs = run("SELECT count(*) FROM people");
  EXPECT_EQ(call("getColumn", rs, "1"), "2");
  // Doubling the quote is for text that is placed in the SQL itself. The query text may contain
  // quotes; only the separate arguments are refused for them.
  EXPECT_STREQ(Con::executef(m_db, "escapeString", "O'Neil"), "O''Neil");
  const std::string escaped = Con::executef(m_db, "escapeString", "O'Neil");
  const std::string insert = "INSERT INTO people (name) VALUES ('" + escaped + "')";
  ASSERT_NE(run(insert.c_str()), "0");
  EXPECT_EQ(call("getColumn", run("SELECT name FROM people WHERE id = 3"), "1"), "O'Neil");
}

TEST_F(SQLiteObjectTest, FailuresReportThroughCallbacks) {
  g_calls.clear();
  const std::string before = run("SELECT 1");
  EXPECT_EQ(run("SELECT * FROM missing"), "0");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "queryFailed no such table: missing 1");
  // Failed queries use up an id too.
  const std::string after = run("SELECT 1");
  // If before is 5, the failed query takes 6 and after is 7.
  EXPECT_EQ(std::stoi(after), std::stoi(before) + 2);

  Con::executef(m_db, "closeDatabase");
  g_calls.clear();
  EXPECT_EQ(run("SELECT 1"), "0");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].rfind("queryFailed", 0), 0u);
  EXPECT_EQ(call("getColumn", after, "1"), "1");  // result sets outlive the database

  g_calls.clear();
  // SQLite creates a missing database file but not the folders above it, so this open fails.
  EXPECT_STREQ(Con::executef(m_db, "openDatabase", m_folder / "no/such/folder/x.db"), "0");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "openFailed unable to open database file");
}

// Closing and opening the same path must bring back the two rows from SetUp, so they were written
// to the file and did not live only in the connection.
TEST_F(SQLiteObjectTest, DataPersistsInTheFile) {
  Con::executef(m_db, "closeDatabase");
  ASSERT_STREQ(Con::executef(m_db, "openDatabase", m_folder / "game.db"), "1");
  EXPECT_EQ(call("getColumn", run("SELECT count(*) FROM people"), "1"), "2");
}

}  // namespace
