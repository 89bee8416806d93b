#pragma once
// The login component's warnings, notices, questions and input boxes become the
// program's own: ShowPeringatan, ShowInformasi, ShowKonfirmasi (yes is "Ya") and
// InputQuery, so they look like every other box and tests answer them the same way.

void InstallLoginPrompts();
