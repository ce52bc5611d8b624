#include "TThessorLink.h"

TThessorLink::~TThessorLink() = default;
