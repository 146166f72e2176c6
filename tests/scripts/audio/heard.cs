// Played with AudioDevice=sdl on SDL's disk driver: half a second of
// silence, then the mission-complete cue, then the program quits.
schedule(500, 0, "PlayMissionComplete");
schedule(2500, 0, "quit");
