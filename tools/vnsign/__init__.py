"""Signs PE files with the suite's own embedded signatures (trailer,
certificate-table container, resource block), written from the file formats
alone so that it is a second opinion on what the library checks."""
