// SQLiteObject: the game's scripts' access to a local SQLite 3 database.
//
// A query runs at once and its whole result is copied into a numbered result
// set held by the object; the scripts walk the rows with a cursor. A query
// may carry '?' placeholders, filled from further arguments. The arguments
// are bound as SQLite parameters, never pasted into the statement, so no
// argument can change what the statement does; an argument holding ';' or a
// single quote is still refused and reported to "sqlInjectionDetected".
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/Vector.h"
#include "platform/script/SimObject.h"

class SQLiteObject : public SimObject {
  DECLARE_CONSOLE_CLASS(SQLiteObject, SimObject)

 public:
  struct ResultSet_s {
    int32_t id = 0;
    int32_t currentRow = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    bool valid = false;
    std::vector<std::vector<std::string>> rows;  // a database NULL reads "NULL"
    std::vector<std::string> columnNames;
  };

  ~SQLiteObject() override;
  static void initPersistFields() { SimObject::initPersistFields(); }
  void onRemove() override;

  bool openDatabase(const char* fileName);
  void closeDatabase();
  // Runs the statement text with the arguments bound to its placeholders;
  // the new result set's id, or 0.
  int32_t query(const char* sql, const std::vector<const char*>& args);
  int32_t getLastAutoInsertId() const;
  void clearResult(int32_t id);
  ResultSet_s* findResultSet(int32_t id);
  const std::string& getLastError() const { return m_lastError; }

  // The text with every single quote doubled.
  static std::string escapeString(const char* text);
  // getColumn's answer for the result set (null when missing) and column text.
  static const char* getColumn(ResultSet_s* resultSet, const char* column);
  // 1-based index of the column named so (case ignored); 0 when none.
  static int32_t getColumnIndex(const ResultSet_s& resultSet, const char* name);

 private:
  // One attempt at running the statements; the library's result code.
  int runStatements(const std::string& sql, const std::vector<const char*>& args,
                    ResultSet_s& resultSet);

  sqlite3* m_database = nullptr;
  std::string m_lastError;
  qvl::Vector_c<ResultSet_s*> m_resultSets;
  int32_t m_lastResultId = 0;
  int32_t m_nextResultId = 1;
};
