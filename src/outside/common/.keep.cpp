// Keeps the shared library of the outside programs non-empty.
