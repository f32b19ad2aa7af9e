#include "support/recording_notifier.h"
