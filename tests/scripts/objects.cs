// Objects: new and datablock, fields, methods through the namespace chain, sets and groups.

%o = new ScriptObject(Thing) {
  count = 2;
  list[0] = "first";
  list[1] = "second";
  datablock = "none";
};
assertTrue(isObject(%o));
assertTrue(isObject(Thing));
assertEq(%o, Thing.getId());
assertEq(Thing.getName(), "Thing");
assertEq(%o.getClassName(), "ScriptObject");
assertTrue(%o.isMemberOfClass("SimObject"));
assertEq(%o.count, "2");
assertEq(Thing.count, "2");
assertEq(%o.list[1], "second");
assertEq(%o.list1, "second");
assertEq(%o.datablock, "none");

// Dynamic fields are made on first write; missing ones read as empty.
assertEq(%o.missing, "");
%o.score = 10;
%o.score += 5;
%o.score++;
assertEq(%o.score, "16");
%i = 3;
%o.cell[%i, 4] = "c";
assertEq(%o.cell3_4, "c");
assertEq(("Thing").count, "2");
assertEq(%o.count * 2 @ "x", "4x");

// Methods resolve through the object's namespace (its name) and %this is the id.
function Thing::bump(%this, %by) {
  %this.count = %this.count + %by;
  return %this.count;
}
assertEq(%o.bump(3), "5");
assertEq(Thing.bump(1), "6");
function ScriptObject::hello(%this) { return "hello from" SPC %this.getName(); }
assertEq(%o.hello(), "hello from Thing");

// Parent:: walks to the next namespace of the chain.
function ScriptObject::describe(%this) { return "object"; }
function Thing::describe(%this) { return "thing/" @ Parent::describe(%this); }
assertEq(%o.describe(), "thing/object");

// Unknown methods and objects give the empty text.
assertEq(%o.noSuchMethod(), "");
assertEq(NoSuchObject.getId(), "");
assertEq(NoSuchObject.field, "");
NoSuchObject.field = 5;

// Children of a group are added to it.
%g = new SimGroup(Group) {
  new ScriptObject(ChildA) { tag = "a"; };
  new ScriptObject() { tag = "b"; };
};
assertEq(%g.getCount(), "2");
assertEq(%g.getObject(0).tag, "a");
assertEq(%g.getObject(1).tag, "b");
assertEq(ChildA.getGroup(), %g);
%set = new SimSet();
%set.add(%o);
%set.add(ChildA);
assertEq(%set.getCount(), "2");
%set.remove(%o);
assertEq(%set.getCount(), "1");

// Datablocks, with a copy source.
datablock SimDataBlock(BaseData) { speed = 3; name2 = "base"; };
datablock SimDataBlock(FastData : BaseData) { speed = 9; };
assertEq(FastData.speed, "9");
assertEq(FastData.name2, "base");
assertEq(BaseData.speed, "3");

// A class that does not exist gives 0 and the script goes on.
%bad = new NoSuchClass() { a = 1; };
assertEq(%bad, "0");

// delete removes the object; a method may delete its own object.
function Thing::selfDestruct(%this) { %this.delete(); return "gone"; }
assertEq(%o.selfDestruct(), "gone");
assertFalse(isObject(%o));
assertFalse(isObject(Thing));

// Scheduled calls run when simulation time advances.
$ticks = "";
function tick(%v) { $ticks = $ticks @ %v; }
%e1 = schedule(100, 0, "tick", "a");
%e2 = schedule(50, 0, "tick", "b");
%e3 = schedule(75, 0, "tick", "c");
assertTrue(isEventPending(%e1));
cancel(%e3);
assertFalse(isEventPending(%e3));
advanceSimTime(200);
assertEq($ticks, "ba");
assertFalse(isEventPending(%e1));

%obj = new ScriptObject(Timer);
function Timer::ring(%this, %what) { $rang = %what @ %this.getName(); }
%obj.schedule(10, "ring", "bell");
advanceSimTime(20);
assertEq($rang, "bellTimer");

// Numbers written to a field read back as the text they became.
%n = new ScriptObject();
%n.v = 0.1 + 0.2;
assertEq(%n.v, "0.30000000000000004");
%n.v = -0;
assertEq(1 / %n.v, "inf");
%n.v = 7;
%n.v = "007";
assertEq(%n.v, "007");
assertEq(%n.v + 1, "8");

// An object deleted while its children are made is gone; the script goes on.
function ScriptObject::onAdd(%this) { if (%this.killParent) Doomed.delete(); }
%doomed = new SimGroup(Doomed) {
  new ScriptObject() { killParent = 1; };
  new ScriptObject() { tag = "after"; };
};
assertEq(%doomed, "0");
assertFalse(isObject(Doomed));
