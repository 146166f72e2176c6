// addWallIfSpare adds nothing over a wall, but a wall edge to edge is added.
new ScriptEncounter(Walls);
Walls.newEncounter();
Walls.addWall(0, 0, 100, 8, 0);
Walls.addWallIfSpare(90, 0, 40, 8, 0);
assertTrue(Walls.checkValidMoveLocationSlow(125, 4));
Walls.addWallIfSpare(100, 0, 10, 8, 1);
assertTrue(!Walls.checkValidMoveLocationSlow(115, 4));
assertTrue(!Walls.checkValidMoveLocationSlowCareful(50, 10));
assertTrue(Walls.checkValidMoveLocationSlow(50, 20));
assertTrue(rectCollide(0, 0, 10, 10, 5, 5, 10, 10));
assertTrue(!rectCollide(0, 0, 10, 10, 10, 0, 10, 10));
