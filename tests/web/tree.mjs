// The tree's own files, as the browser tests find them: by this file's place in the tree,
// whatever the folders above it are named.
import { fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../../', import.meta.url));
export const golden = (name) => `${root}tests/e2e/golden/${name}`;
