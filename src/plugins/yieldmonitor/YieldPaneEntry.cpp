// The two plain entry points the console resolves by name when it loads the plug-in.
// Everything else of the plug-in stays hidden.

extern "C" {

__attribute__((visibility("default"))) void Initialise()
{
}

__attribute__((visibility("default"))) void Finalise()
{
}

}
