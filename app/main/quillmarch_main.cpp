#include "engine/core/log.h"
int main() { qm::Log::Info("Quillmarch"); return 0; }
