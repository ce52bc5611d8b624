class TSectionAndRateControlEngine;

// The engine is made by the plug-in that carries it, but the console reads its rates
// too: the pointer is the program's, exported to the plug-ins it loads.
TSectionAndRateControlEngine *SectionAndRateControlEngine = nullptr;
