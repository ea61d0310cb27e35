// A small library for the module tests: a global that shows whether a
// reload started from fresh memory.
extern "C" {

__attribute__((visibility("default"))) int sample_counter = 0;

__attribute__((visibility("default"))) int SampleBump() { return ++sample_counter; }

}
