// A header whose name no other folder of the fixture holds.
