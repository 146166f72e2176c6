// The duel preset: a small symmetric level and three units a side; the
// continuous-integration match.
$Preset::width = 800;
$Preset::height = 800;
$Preset::roomBias = 3;
$Preset::roomSize = 10;
$Preset::rooms = 50;
$Preset::doors = 50;
$Preset::windows = 50;
$Preset::cover = 50;
$Preset::deterioration = 0;
$Preset::symmetrical = 1;
$Preset::seed = 101;
// Machine gunners, shotgunners, snipers, rocket men, grenadiers.
$Preset::squad1 = "1 1 1 0 0";
$Preset::squad2 = "1 1 1 0 0";
$Preset::turnLimit = 6;
$Preset::turnLength = 4992;
$Preset::minDist = 300;
$Preset::ai1 = "Hunter";
$Preset::ai2 = "Careful";
$Preset::plannerLevel = 1;
