// Start-up alone: the program quits at once.
writeLine(0);
quit();
