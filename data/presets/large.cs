// The large preset: a wide level without symmetry, large rooms and eight
// units a side; the benchmark match.
$Preset::width = 1400;
$Preset::height = 1200;
$Preset::roomBias = 10;
$Preset::roomSize = 100;
$Preset::rooms = 100;
$Preset::doors = 50;
$Preset::windows = 50;
$Preset::cover = 50;
$Preset::deterioration = 50;
$Preset::symmetrical = 0;
$Preset::seed = 4242;
// Machine gunners, shotgunners, snipers, rocket men, grenadiers.
$Preset::squad1 = "3 2 1 1 1";
$Preset::squad2 = "3 2 1 1 1";
$Preset::turnLimit = 12;
$Preset::turnLength = 4992;
$Preset::minDist = 300;
$Preset::ai1 = "Hunter";
$Preset::ai2 = "Careful";
$Preset::plannerLevel = 3;
