#pragma once
// A core header that includes Qt: the layer check must refuse it.
#include <QString>
