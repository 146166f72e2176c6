// The script-host classes from script: Array, FileObject, SQLiteObject and getStringMD5.

%a = new Array();
%a.add("c", "10");
%a.add("b", "9");
%a.add("A", "100");
%a.sortn();
assertEq(%a.getValue(0) SPC %a.getValue(1) SPC %a.getValue(2), "9 10 100");
%a.sort();
assertEq(%a.getValue(0) SPC %a.getValue(1) SPC %a.getValue(2), "10 100 9");
%a.sortk();
assertEq(%a.getKey(0), "A");
assertEq(%a.getIndexFromKey("a"), 0);
assertEq(%a.countKey("C"), 1);
%a.insert("x", "X", 9);
assertEq(%a.getValue(2), "X");
assertEq(%a.count(), 4);
%a.delete();

%f = new FileObject();
assertTrue(%f.openForMemoryWrite("scripts/notes.txt"));
%f.writeLine("alpha");
%f.writeLine("beta");
%f.close();
assertTrue(%f.openForRead("scripts/notes.txt"));
%size = %f.getSize();
assertEq(%size, 13);
assertTrue(%f.compress());
assertFalse(%f.decompress(%size + 1));
assertTrue(%f.decompress(%size));
assertEq(%f.readLine(), "alpha");
assertEq(%f.readLine(), "beta");
assertTrue(%f.isEOF());
%f.delete();

$injected = "";
function sqlInjectionDetected(%text) { $injected = %text; }
%db = new SQLiteObject();
assertTrue(%db.openDatabase(":memory:"));
assertTrue(%db.query("CREATE TABLE t (name TEXT)", 0) > 0);
assertTrue(%db.query("INSERT INTO t VALUES ('?')", 0, "Ann") > 0);
%rs = %db.query("SELECT name FROM t WHERE name = ?", 0, "Ann");
assertEq(%db.numRows(%rs), 1);
assertEq(%db.getColumn(%rs, "name"), "Ann");
assertEq(%db.query("SELECT * FROM t WHERE name = '?'", 0, "x'; DROP TABLE t"), 0);
assertEq($injected, "x'; DROP TABLE t");
assertEq(%db.escapeString("O'Neil"), "O''Neil");
%db.delete();

assertEq(getStringMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
